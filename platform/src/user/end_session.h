// The message loops' side of an end-session request (user/input_feed.h makes one).
#ifndef WINPLAT_SRC_USER_END_SESSION_H
#define WINPLAT_SRC_USER_END_SESSION_H

namespace winplat::user {

// When a request waits: WM_QUERYENDSESSION, then WM_ENDSESSION (TRUE) to every top-level window,
// then WM_QUIT for the loops to unwind. The request is taken once.
void endSessionIfRequested();

}  // namespace winplat::user

#endif
