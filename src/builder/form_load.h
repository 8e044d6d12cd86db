#pragma once

#include <ostream>
#include <string>

#include "compile/compilazione.h"
#include "platform/piattaforma.h"

// The whole build of the embedded scenario in the program's folder: wait
// window, the two source files and three documents, then the compile and the
// binary files, into r. Failed file operations are thrown as errore_file;
// every other outcome is left in r, and ending the program is the caller's.
// What the run did that the author should know (an edited source kept
// aside, a leftover it could not remove) goes to err.
void Form_Load(piattaforma& p, risultato_percorso& r, std::ostream& err);
