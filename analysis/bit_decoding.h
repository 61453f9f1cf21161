#pragma once
#include "analysis/signal_context.h"

// The neighbour of each sample of DecodeThresholdBits: pulse-distance codes
// sample spaces and pair them with the mark before, pulse-width codes sample
// marks and pair them with the space after.
constexpr int kMarkBeforeSpace = -1;
constexpr int kSpaceAfterMark = +1;

// The class of DecodeBiphaseBits's statistics that counts the long durations
// at level 1.
constexpr int kBiphaseLongLevelOneClass = 5;

// Clears the bits, oneCount and the class statistics.
void ResetStats(SignalContext& context);

// Turns the class sums into means; a class without members keeps its sum.
void FinishMeans(SignalContext& context);

// One bit per sample: the duration at position + 2k is bit k, 1 when it
// reaches the threshold. Class 0 gathers the 0-bit samples, class 1 their
// neighbours at position + 2k + neighbourOffset.
void DecodeThresholdBits(SignalContext& context, int position, int bitCount, float threshold,
                         int neighbourOffset);

// The bits of DecodeThresholdBits alone, for the decoders that read nothing
// else: bitCount at most 64; oneCount and the class statistics keep what they
// held.
void DecodeThresholdBitsOnly(SignalContext& context, int position, int bitCount, float threshold);

// One bit per four durations: the sample of bit k is at position + 4k.
void DecodeQuadBits(SignalContext& context, int position, int bitCount, float threshold);

// Bi-phase decoding from the duration at position, whose level is startLevel
// (halfLimits[level] is the half-bit limit of that level). Returns the number
// of bits decoded, or 0 when the durations are not a bi-phase sequence.
// counts[kBiphaseLongLevelOneClass] is the number of long durations at level 1.
int DecodeBiphaseBits(SignalContext& context, int position, int durationCount, int startLevel,
                      const float halfLimits[2]);
