#pragma once
// The few plain types the program's records keep from their Windows origin, so that the
// member tables read the same: BOOL is a 32-bit integer holding 0 or 1.

using BOOL = int;
constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;
