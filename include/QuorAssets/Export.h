#pragma once

/// Marks what the shared library exports.
#if !defined(_WIN32)
#define QUOR_ASSETS_API __attribute__((visibility("default")))
#elif defined(QUOR_ASSETS_BUILDING)
#define QUOR_ASSETS_API __declspec(dllexport)
#else
#define QUOR_ASSETS_API __declspec(dllimport)
#endif

/// Marks the private part (`Impl`) of an exported class, which would otherwise be exported with it.
#if !defined(_WIN32)
#define QUOR_ASSETS_LOCAL __attribute__((visibility("hidden")))
#else
#define QUOR_ASSETS_LOCAL
#endif
