#pragma once
// The methods as tests walk and print them: all four in the order of their radios, and a
// method in a test's messages as the number it is stored as.

#include <ostream>

#include "model/Method.h"

namespace support {

inline constexpr model::Method kAllMethods[] = {model::Method::Classic1D,
                                                model::Method::CMethod1D,
                                                model::Method::Conical1D, model::Method::TwoD};

}  // namespace support

namespace model {

inline std::ostream& operator<<(std::ostream& out, Method method)
{
    return out << MethodNumber(method);
}

}  // namespace model
