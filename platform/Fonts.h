#pragma once
// The suite's windows are designed for Tahoma. Where the system has no Tahoma of its own, the
// metric-compatible one of the Windows compatibility fonts is made available to the program.

namespace lp {

// Safe to call any number of times; needs the application object.
void ensureSuiteFonts();

} // namespace lp
