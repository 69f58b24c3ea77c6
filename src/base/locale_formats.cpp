/*
 * Rewrites the toolkit pattern one run of equal letters at a time into the program's tokens, then
 * trims the separators that dropped markers leave behind.
 */
#include "base/locale_formats.h"

namespace vantrel {

std::string PatternFromToolkitFormat(std::string_view format) {
  std::string out;
  for (std::size_t i = 0; i < format.size();) {
    const char c = format[i];
    if (c == '\'') {  // quoted literal; '' is a single quote
      std::size_t j = i + 1;
      // Two quotes in a row give one quote; a quote that is never closed copies the rest of the
      // pattern.
      if (j < format.size() && format[j] == '\'') { out += '\''; i += 2; continue; }
      while (j < format.size() && format[j] != '\'') out += format[j++];
      i = j + 1;
      continue;
    }
    std::size_t run = 1;
    while (i + run < format.size() && format[i + run] == c) ++run;
    switch (c) {
      case 'h': case 'H': out += "hh"; break;
      case 'm': out += "nn"; break;
      case 's': out += "ss"; break;
      case 'z': out += "zzz"; break;
      case 'M': out += "mm"; break;
      // Three or more d are dropped, so "dddd, dd" becomes ", dd" and is then trimmed to "dd".
      case 'd': if (run <= 2) out += "dd"; break;  // longer runs are weekday names
      // Any run but two gives four digits: "y" and "yyy" both become "yyyy".
      case 'y': out += run == 2 ? "yy" : "yyyy"; break;
      case 'A': case 'a': case 'P': case 'p': case 't': break;
      default: out.append(run, c);
    }
    i += run;
  }
  // Dropped markers leave stray blanks and separators at the ends ("hh:nn:ss " from "... t").
  const auto keep = [](char ch) { return ch != ' ' && ch != ',' && ch != '.'; };
  std::size_t first = 0, last = out.size();
  while (first < last && !keep(out[first])) ++first;
  while (last > first && !keep(out[last - 1])) --last;
  std::string trimmed;
  // Blanks left side by side inside the pattern collapse to one.
  for (std::size_t i = first; i < last; ++i)
    if (!(out[i] == ' ' && !trimmed.empty() && trimmed.back() == ' ')) trimmed += out[i];
  return trimmed;
}

}  // namespace vantrel
