/*
 * Checks a Digital Calibration Certificate held in memory against the DCC schema with libxml2 and,
 * when it passes, copies out its results. CheckDcc first makes sure dcc.xsd and catalog.xml exist
 * in the folder. It then loads the catalog once per process, compiles the schema, parses the bytes
 * without network access, validates the tree and only then walks it. Errors reach a vector of
 * strings through two callbacks: collect formats libxml2's structured errors with line and
 * element, and collectGeneric records one fixed text for parse errors. The generic handler points
 * at check.messages from compiling onward and is reset to null on each way out after it is set.
 */
#include "calibration/dcc_check.h"

#include <libxml/catalog.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>

#include <filesystem>
#include <memory>
#include <mutex>

#include "base/program_folder.h"

namespace vantrel {

namespace {

constexpr const char* kDcc = "https://ptb.de/dcc";
constexpr const char* kSi = "https://ptb.de/si";

// Drops trailing newlines and spaces only, leaving leading ones; a null text gives an empty
// string, so "Element 'x': missing.\n" becomes "Element 'x': missing.".
std::string trimmedMessage(const char* text) {
  std::string s = text ? text : "";
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

void collect(void* sink, xmlError* error) {
  if (!error) return;
  auto& messages = *static_cast<std::vector<std::string>*>(sink);
  std::string line = "line " + std::to_string(error->line) + ": ";
  if (error->node && static_cast<const xmlNode*>(error->node)->type == XML_ELEMENT_NODE)
    line += "element " + std::string(reinterpret_cast<const char*>(static_cast<const xmlNode*>(error->node)->name)) + ": ";
  messages.push_back(line + trimmedMessage(error->message));
}

// Parse errors arrive through the generic handler; they are kept, not printed.
void collectGeneric(void* sink, const char* format, ...) {
  (void)format;
  // Each call adds the same fixed text and ignores the format and its arguments. A run of parse
  // errors is folded into one entry by comparing with the last message.
  auto& messages = *static_cast<std::vector<std::string>*>(sink);
  if (messages.empty() || messages.back() != "the file is not well-formed XML") messages.push_back("the file is not well-formed XML");
}

// True only for an element whose namespace URI is `ns` and whose local name is `name`. The prefix
// in the file does not matter, and an element with no namespace never matches.
bool is(const xmlNode* node, const char* ns, const char* name) {
  return node && node->type == XML_ELEMENT_NODE && node->ns && std::string(reinterpret_cast<const char*>(node->ns->href)) == ns &&
         std::string(reinterpret_cast<const char*>(node->name)) == name;
}

// Returns the first direct child that matches; later siblings with the same name are ignored. A
// null node gives null, so calls can be chained and a missing step makes every later step null.
const xmlNode* child(const xmlNode* node, const char* ns, const char* name) {
  for (const xmlNode* c = node ? node->children : nullptr; c; c = c->next)
    if (is(c, ns, name)) return c;
  return nullptr;
}

// Whole text content of the node and its descendants, trimmed of spaces, tabs and line breaks at
// both ends; "\n  20.5 \n" gives "20.5". A null node or an all-blank text gives an empty string.
std::string textOf(const xmlNode* node) {
  if (!node) return {};
  xmlChar* t = xmlNodeGetContent(node);
  std::string s = t ? reinterpret_cast<const char*>(t) : "";
  xmlFree(t);
  const std::size_t b = s.find_first_not_of(" \t\r\n");
  const std::size_t e = s.find_last_not_of(" \t\r\n");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// Attribute value by plain name, empty when absent; the libxml2 copy is freed once it is copied
// into the string.
std::string attribute(const xmlNode* node, const char* name) {
  xmlChar* v = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  std::string s = v ? reinterpret_cast<const char*>(v) : "";
  xmlFree(v);
  return s;
}

// The results: every dcc:result's dcc:quantity with its si:real.
void readResults(const xmlNode* root, DccCheck& check) {
  // Follows root, measurementResults, measurementResult, results, taking the first of each, so a
  // second measurementResult is not read. A missing step leaves results null and adds no quantity.
  const xmlNode* results =
      child(child(child(root, kDcc, "measurementResults"), kDcc, "measurementResult"), kDcc, "results");
  for (const xmlNode* r = results ? results->children : nullptr; r; r = r->next) {
    if (!is(r, kDcc, "result")) continue;
    const std::string resultName = textOf(child(r, kDcc, "name"));
    // Quantities come from the result's first dcc:data only; one without an si:real child is
    // skipped, so quantities holds real-valued entries in document order.
    for (const xmlNode* q = child(r, kDcc, "data") ? child(r, kDcc, "data")->children : nullptr; q; q = q->next) {
      if (!is(q, kDcc, "quantity")) continue;
      const xmlNode* real = child(q, kSi, "real");
      if (!real) continue;
      DccQuantity out;
      out.result = resultName;
      out.quantity = attribute(q, "refType");
      out.name = textOf(child(q, kDcc, "name"));
      out.value = textOf(child(real, kSi, "value"));
      out.unit = textOf(child(real, kSi, "unit"));
      // The three uncertainty fields stay empty without si:expandedUnc, and each absent child
      // inside it also gives an empty string.
      if (const xmlNode* unc = child(real, kSi, "expandedUnc")) {
        out.uncertainty = textOf(child(unc, kSi, "uncertainty"));
        out.coverageFactor = textOf(child(unc, kSi, "coverageFactor"));
        out.coverageProbability = textOf(child(unc, kSi, "coverageProbability"));
      }
      check.quantities.push_back(out);
    }
  }
}

}  // namespace

// Prefers the copy beside the program when its dcc.xsd exists; otherwise it returns the installed
// data folder's, without checking it. Both results end in "dcc/".
std::string DccSchemaFolder() {
  const std::string own = programFolder() + "dcc/";
  if (std::filesystem::exists(own + "dcc.xsd")) return own;
  return installedDataFolder() + "dcc/";
}

DccCheck CheckDcc(const std::string& xml, const std::string& name, const std::string& schemaFolder) {
  DccCheck check;
  // Adds a slash unless the text is empty or already ends in one: "schemas" becomes "schemas/",
  // while "" stays "" and the files are then looked up relative to the working directory.
  const std::string folder = schemaFolder.empty() || schemaFolder.back() == '/' ? schemaFolder : schemaFolder + "/";
  if (!std::filesystem::exists(folder + "dcc.xsd") || !std::filesystem::exists(folder + "catalog.xml")) {
    check.messages.push_back("the DCC schemas are missing from " + folder);
    return check;
  }
  // The catalog maps the D-SI import to the local copy; libxml2 keeps catalogs process-wide.
  static std::once_flag catalogLoaded;
  // call_once loads the catalog only on the first call in the process, from that call's folder;
  // later calls use it whatever folder they pass.
  std::call_once(catalogLoaded, [&] {
    xmlInitializeCatalog();
    xmlLoadCatalog((folder + "catalog.xml").c_str());
  });

  // Installed before the schema is compiled, so generic messages raised while compiling also land
  // in check.messages.
  xmlSetGenericErrorFunc(&check.messages, collectGeneric);
  using Parser = std::unique_ptr<xmlSchemaParserCtxt, decltype(&xmlSchemaFreeParserCtxt)>;
  using Schema = std::unique_ptr<xmlSchema, decltype(&xmlSchemaFree)>;
  using Valid = std::unique_ptr<xmlSchemaValidCtxt, decltype(&xmlSchemaFreeValidCtxt)>;
  using Doc = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;
  std::vector<std::string> schemaMessages;
  // Schema compile errors go to their own list, and only its first entry is reported when
  // compiling fails.
  Parser parser(xmlSchemaNewParserCtxt((folder + "dcc.xsd").c_str()), xmlSchemaFreeParserCtxt);
  if (parser) xmlSchemaSetParserStructuredErrors(parser.get(), collect, &schemaMessages);
  Schema schema(parser ? xmlSchemaParse(parser.get()) : nullptr, xmlSchemaFree);
  if (!schema) {
    xmlSetGenericErrorFunc(nullptr, nullptr);
    check.messages.push_back("the DCC schema in " + folder + " cannot be read" +
                             (schemaMessages.empty() ? std::string() : ": " + schemaMessages.front()));
    return check;
  }
  // XML_PARSE_NONET keeps the parser from fetching over the network, and `name` serves as the
  // document's URL in messages. The size is cast to the int that xmlReadMemory takes.
  Doc doc(xmlReadMemory(xml.data(), static_cast<int>(xml.size()), name.c_str(), nullptr, XML_PARSE_NONET),
          xmlFreeDoc);
  if (!doc) {
    xmlSetGenericErrorFunc(nullptr, nullptr);
    // When the generic handler recorded nothing, the same fixed text is added so the caller always
    // gets a reason.
    if (check.messages.empty()) check.messages.push_back("the file is not well-formed XML");
    return check;
  }
  Valid valid(xmlSchemaNewValidCtxt(schema.get()), xmlSchemaFreeValidCtxt);
  xmlSchemaSetValidStructuredErrors(valid.get(), collect, &check.messages);
  const int result = xmlSchemaValidateDoc(valid.get(), doc.get());
  xmlSetGenericErrorFunc(nullptr, nullptr);
  // Passing needs both a zero return and an empty message list, so a generic message during
  // parsing also marks the file as not valid.
  check.valid = result == 0 && check.messages.empty();
  const xmlNode* root = xmlDocGetRootElement(doc.get());
  // The identifier is read even from a file that failed, so a failing certificate still shows
  // which one it is; a missing path gives an empty string.
  check.uniqueIdentifier = textOf(child(child(child(root, kDcc, "administrativeData"), kDcc, "coreData"), kDcc, "uniqueIdentifier"));
  // Results are taken only from a file that passed the schema.
  if (check.valid) readResults(root, check);
  return check;
}

}  // namespace vantrel
