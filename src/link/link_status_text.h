#pragma once
// What the link windows tell the user, in plain words: which receivers the server reaches, what the
// receiver hears, and the captions that name each window. The socket names and link keys the two
// sides use to find each other are never shown.
#include <array>
#include <string>

#include "link/link_keys.h"

namespace vantrel {

// The server's view of one receiver address.
struct LinkPeer {
  bool found = false;  // connected to the receiver at that address
  int answered = 0;    // readings the receiver has confirmed since it was found
};
using LinkPeers = std::array<LinkPeer, kLinkAddresses>;

inline constexpr const char* kClientConnectedText = "Client connected";
inline constexpr const char* kLookingText = "Looking...";

// The server's one-line summary: "Client connected" once a receiver has taken a reading,
// "Client found, nothing served yet" while one is only connected, else "Looking...".
std::string LinkClientsText(const LinkPeers& peers);
// One line per receiver found, "Address 3: 12 readings received" ("no reading yet" before the
// first); "No receiver found yet." when there is none.
std::string LinkClientListText(const LinkPeers& peers);

// The receiver window's title and the main window's caption while it listens at `address`.
std::string LinkReceiverTitle(int address);
std::string LinkReceiverMainCaption(const std::string& mainTitle, int address);

}  // namespace vantrel
