#pragma once

#include <cstdint>

// The result codes and option values the library's parts share. The interface layer hands them
// out under the names of the public header, which it checks against these.
namespace ScrivaneCodes {

// Results of rendering below 0.
constexpr int kErrParam = -1;  // a bad argument, a picture that cannot be read or made
constexpr int kErrWindow = -2; // the layout surface or a page bitmap could not be made
constexpr int kErrSource = -4; // the source could not be read or converted as rich text

// Most pages one call renders; a document that needs more is refused (with kErrWindow), so memory
// is bounded by the page count as well as by the pixels of each page.
constexpr int kMaxPages = 10000;

// Results of turning a source into a stream (the usual HRESULT values).
constexpr int32_t kOk = 0;
constexpr int32_t kFail = int32_t(0x80004005u);
constexpr int32_t kPointer = int32_t(0x80004003u);
constexpr int32_t kInvalidArg = int32_t(0x80070057u);
constexpr int32_t kFileNotFound = int32_t(0x80070002u);
constexpr int32_t kAccessDenied = int32_t(0x80070005u);
constexpr int32_t kNoConverter = int32_t(0x80040154u);
constexpr int32_t kTimeout = int32_t(0x800705B4u);

// Vertical placement of a page's content.
constexpr int kVAlignTop = 0;
constexpr int kVAlignCenter = 1;
constexpr int kVAlignBottom = 2;

// Column width modes of an inserted table.
constexpr int kWidthEqual = 0;
constexpr int kWidthPixels = 1;
constexpr int kWidthPercent = 2;

} // namespace ScrivaneCodes
