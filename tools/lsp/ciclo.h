#pragma once

#include <cstddef>
#include <istream>
#include <ostream>

#include "platform/piattaforma.h"

// The largest message read: a source at its size limit sent as JSON, each
// byte's character taking up to three bytes of UTF-8 and an escape more.
inline constexpr std::size_t byte_massimi_messaggio = 4 * byte_massimi_sorgente;

// The server's run: messages are read on a thread of their own, so that the
// diagnostics a change asks for go out once it has rested, whether or not
// another message comes. Ends at exit or at the end of the input; the exit
// status is 0 when the client said shutdown first.
int esegui_servitore(std::istream& in, std::ostream& out, piattaforma& p,
                     std::size_t massimo_messaggio = byte_massimi_messaggio);
