#pragma once

// The benchmark route's two sources in memory: the rows of generate_route.sh's.

#include <cstdint>
#include <string>

// Rows every 50 m, a 20 m curve every 100 m up to 90 % of the route, a signal
// every 500 m from 450 m.
inline std::string line_source(std::int64_t length) {
    std::string t = "[generale]\r\nlunghezza percorso,    " + std::to_string(length) +
                    "\r\nprogressiva chilometrica uno,    0,    82200,    1\r\n"
                    "ripetizione segnali 4 codici,    0,    " +
                    std::to_string(length) + "\r\n[pendenze]\r\n";
    for (std::int64_t i = 0; 50 * i < length; ++i)
        t += "pendenza,  " + std::to_string(50 * i) + ",   " + std::to_string(i % 21 - 10) + "\r\n";
    t += "[curve]\r\n";
    for (std::int64_t i = 0; i < 9 * length / 1000; ++i)
        t += "curvad" + std::to_string(i % 6 + 1) + ",  " + std::to_string(10 + 100 * i) + ",  20\r\n";
    return t + "[fine]\r\n";
}

inline std::string train_source(std::int64_t length) {
    std::string t = "[generale]\r\nnumero vetture,    9\r\n[vel_limite]\r\n";
    for (std::int64_t i = 0; 50 * i < length; ++i)
        t += "velocita,   " + std::to_string(50 * i) + ",   " + std::to_string(60 + 5 * (i % 19)) + "\r\n";
    t += "[segnali]\r\n";
    for (std::int64_t p = 450; p <= length - 4550; p += 500)
        t += "segnale,   " + std::to_string(p) + ",   2, 4, 1,  0, 0,    0,  0,0,0, 0\r\n";
    return t + "[fine]\r\n";
}

