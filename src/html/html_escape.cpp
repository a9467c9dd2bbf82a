#include "html/html_escape.h"

#include <array>
#include <cstdint>

#include "text/cp437.h"

namespace listora {
namespace {

// What a byte becomes in a page: itself, an entity, or a code page 437 character reference.
enum class ByteClass : uint8_t { kPlain, kSpecial, kHigh };

constexpr std::array<ByteClass, 256> ClassifyBytes() {
  std::array<ByteClass, 256> classes{};
  for (size_t byte = 128; byte < 256; ++byte) classes[byte] = ByteClass::kHigh;
  for (const unsigned char special : {'&', '<', '>', '"'}) classes[special] = ByteClass::kSpecial;
  return classes;
}

constexpr std::array<ByteClass, 256> kByteClasses = ClassifyBytes();

constexpr std::array<bool, 256> HrefPlainBytes() {
  std::array<bool, 256> plain{};
  for (unsigned char c = 'A'; c <= 'Z'; ++c) plain[c] = true;
  for (unsigned char c = 'a'; c <= 'z'; ++c) plain[c] = true;
  for (unsigned char c = '0'; c <= '9'; ++c) plain[c] = true;
  for (const unsigned char c : std::string_view("-._~!$&'()*+,;=@/")) plain[c] = true;
  return plain;
}

constexpr std::array<bool, 256> kHrefPlain = HrefPlainBytes();

void AppendEntity(std::string& out, char c) {
  switch (c) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    default:
      out += "&quot;";
  }
}

// Copies runs of plain bytes whole; `high_as_reference` chooses what bytes of 128 or more become.
void AppendEscaped(std::string& out, std::string_view text, bool high_as_reference) {
  size_t run = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const ByteClass kind = kByteClasses[static_cast<unsigned char>(text[i])];
    if (kind == ByteClass::kPlain || (kind == ByteClass::kHigh && !high_as_reference)) continue;
    out.append(text, run, i - run);
    run = i + 1;
    if (kind == ByteClass::kSpecial) {
      AppendEntity(out, text[i]);
    } else {
      out += "&#";
      out += std::to_string(Cp437CodePoint(static_cast<unsigned char>(text[i])));
      out += ';';
    }
  }
  out.append(text, run, text.size() - run);
}

}  // namespace

void AppendEscapedHtml(std::string& out, std::string_view text) { AppendEscaped(out, text, false); }

std::string EscapeHtml(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  AppendEscapedHtml(escaped, text);
  return escaped;
}

void AppendEscapedCp437Html(std::string& out, std::string_view text) {
  AppendEscaped(out, text, true);
}

std::string EscapeCp437Html(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  AppendEscapedCp437Html(escaped, text);
  return escaped;
}

void AppendEscapedHref(std::string& out, std::string_view text) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '&') {
      out += "&amp;";
    } else if (kHrefPlain[byte]) {
      out += c;
    } else {
      out += '%';
      out += kHexDigits[byte >> 4];
      out += kHexDigits[byte & 15];
    }
  }
}

}  // namespace listora
