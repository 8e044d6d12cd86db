#pragma once

// The exit statuses of both programs.
inline constexpr int uscita_ok = 0;
inline constexpr int uscita_guasto = 1;    // a failed file operation, or no cells to write
inline constexpr int uscita_problemi = 2;  // the compile recorded a problem; the files are written
inline constexpr int uscita_errore = 3;    // a stamp conflict ended the build; no binary file
