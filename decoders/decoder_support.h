#pragma once
// What the built-in decoders share: the midpoint threshold.

// The threshold halfway between two durations, held as a duration.
inline float Midpoint(float a, float b) {
  return static_cast<float>((static_cast<double>(a) + static_cast<double>(b)) * 0.5);
}
