/*
 * Turns the server's per-address peer table into the status lines and captions the link windows
 * show.
 */
#include "link/link_status_text.h"

namespace vantrel {

std::string LinkClientsText(const LinkPeers& peers) {
  bool found = false;
  for (const LinkPeer& peer : peers) {
    // The first peer that is both found and has answered ends the search; otherwise any found peer
    // is enough for the middle message.
    if (peer.found && peer.answered > 0) return kClientConnectedText;
    found = found || peer.found;
  }
  return found ? "Client found, nothing served yet" : kLookingText;
}

std::string LinkClientListText(const LinkPeers& peers) {
  std::string out;
  for (int a = 1; a <= kLinkAddresses; ++a) {
    // Address 1 is element 0; found peers are listed in address order.
    const LinkPeer& peer = peers[std::size_t(a - 1)];
    if (!peer.found) continue;
    if (!out.empty()) out += '\n';
    out += "Address " + std::to_string(a) + ": ";
    // Example: 0 gives "no reading yet", 1 gives "1 reading received", 12 gives "12 readings
    // received".
    out += peer.answered == 0   ? std::string("no reading yet")
           : peer.answered == 1 ? std::string("1 reading received")
                                : std::to_string(peer.answered) + " readings received";
  }
  return out.empty() ? "No receiver found yet." : out;
}

std::string LinkReceiverTitle(int address) { return "Link Receiver " + std::to_string(address); }

std::string LinkReceiverMainCaption(const std::string& mainTitle, int address) {
  return mainTitle + " - " + LinkReceiverTitle(address);
}

}  // namespace vantrel
