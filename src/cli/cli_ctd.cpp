#include "cli/cli_ctd.h"

#include <iostream>

#include "viewer/ctd_file.h"
#include "viewer/ctd_text.h"

namespace vantrel::cli {

int runCtd(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty() || args.size() > 2) return -1;
  const bool csv = args.size() == 2;
  if (csv && args[1] != "--csv") return -1;
  const CtdFile file = CtdFile::open(args[0]);
  if (!file.readable()) {
    err << file.problem() << '\n';
    return 1;
  }
  if (csv)
    writeCtdCsv(file, out);
  else
    writeCtdText(file, out);
  if (!file.problem().empty()) err << file.problem() << '\n';
  return 0;
}

int runCtdCommand(const std::vector<std::string>& args) { return runCtd(args, std::cout, std::cerr); }

}  // namespace vantrel::cli
