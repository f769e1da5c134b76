#pragma once

// KORDO_ADRESSPRUEFUNG is 1 in a build with AddressSanitizer, whichever
// compiler made it (GCC says so with a macro, clang with a feature).
#if defined(__SANITIZE_ADDRESS__)
#define KORDO_ADRESSPRUEFUNG 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORDO_ADRESSPRUEFUNG 1
#endif
#endif
#ifndef KORDO_ADRESSPRUEFUNG
#define KORDO_ADRESSPRUEFUNG 0
#endif
