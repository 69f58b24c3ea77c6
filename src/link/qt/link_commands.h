#pragma once
// The device selector's "Client" and "Server" buttons: each shows its link window, creating it
// the first time, and brings it in front of the other child windows, active.
#include "link/link_keys.h"

namespace vantrel {

class MainFormHost;

// "Client": the receiver window of this copy, created at left edge `left`.
void ShowLinkReceiver(MainFormHost& host, int left, const LinkKeys& keys = LinkKeys::forUser());
// "Server": refused with a warning while another copy holds the server; otherwise, once the user
// confirms that only one server is permitted, the transmitter window is created at `left`. The
// question about another copy is answered asynchronously, so the work ends after the click.
void ShowLinkTransmitter(MainFormHost& host, int left, const LinkKeys& keys = LinkKeys::forUser());

}  // namespace vantrel
