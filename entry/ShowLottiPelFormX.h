#pragma once
// The library's one exported function, as the host calls it. It opens one lot window for the user
// and returns 0 at once, whatever happened; the window lives in the host's event loop. The host
// passes the IDFINESTRA of the VELCALOGFUNZ row it made for the window; the library writes the
// window's handle there. The C calling convention of the platform (on Windows, stdcall).

#include <cstdint>

#if defined(_WIN32)
#define LOTTIPEL_CALL __stdcall
#else
#define LOTTIPEL_CALL
#endif

extern "C" {
using ShowLottiPelFormXFunction = std::int32_t(LOTTIPEL_CALL*)(std::int32_t utente, std::int32_t idFinestra);
}

// The name under which the function is exported.
inline constexpr const char* ShowLottiPelFormXName = "ShowLottiPelFormX";
