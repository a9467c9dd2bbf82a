#ifndef LISTORA_TEXT_NUMBERS_H_
#define LISTORA_TEXT_NUMBERS_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "base/number.h"

namespace listora {

// The numeric value of a text: blanks, tabs, CR and LF are ignored wherever they stand; an
// optional sign, digits, a decimal point and an exponent (E or D) are read up to the first
// byte that cannot continue the number. A text without a number gives 0.
Number NumericValue(std::string_view text);

// A real used as a whole number: to the nearest, halfway values to the even neighbour.
int64_t RoundHalfEven(double value);

// Whether a real can stand for a count that is reached by counting from 0: a whole number of 0
// or more, within the range RoundHalfEven gives.
bool IsCount(Number value);

// The magnitude of `value` as digits: whole values without a decimal point, others with their
// fraction as the shortest decimal that reads back as the same value, never with an exponent
// ("0.5", "1234567.5", "0.000015258789").
std::string Digits(Number value);

// " 12 " / "-3 ": a number written as an item of a line.
std::string NumberItem(Number value);

// " 12" / "-3": a number turned into text inside a string.
std::string NumberText(Number value);

}  // namespace listora

#endif  // LISTORA_TEXT_NUMBERS_H_
