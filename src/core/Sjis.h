#pragma once

// The engine's texts are code page 932 bytes. Japanese texts are written in
// the sources as UTF-8 literals and converted once, on first use:
//   ShowMessage(Sjis("シナリオフォルダが存在しません"));
// The result is kept for the rest of the run (safe from any thread).

#include <string>
#include <string_view>

const std::string& Sjis(std::string_view utf8);
