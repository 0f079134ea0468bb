#pragma once

namespace kelmor {

// Sets up the process of every Kelmor program before its first file: SIGXFSZ is ignored, so that a
// write beyond the file size limit fails with an error the program reports (and a save removes its
// temporary file) instead of ending the program.
void PripraviProces();

}  // namespace kelmor
