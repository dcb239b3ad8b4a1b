#pragma once

/// Keeps a function out of its callers. For the rare branch of a function that is called for every
/// element: inlined, its work makes the compiler save registers on the common path too.
#if defined(_MSC_VER)
#define QUOR_ASSETS_OUT_OF_LINE __declspec(noinline)
#else
#define QUOR_ASSETS_OUT_OF_LINE __attribute__((noinline))
#endif
