#pragma once

#include <cstdint>
#include <vector>

#include "vision/cards/glyph_net.h"

namespace tallowin {

struct NetSample {
  int label = 0;  // 0 .. outputs - 1
  std::vector<float> features;
};

struct NetTraining {
  int hidden = 48;
  int epochs = 30;
  float rate = 0.05f;         // the step at the start, falling to a tenth
  float weightDecay = 1e-5f;  // per step, keeps weights small on noisy samples
  std::uint32_t seed = 1;
};

// Learns a network by stochastic gradient descent on the cross-entropy of
// its probabilities. The samples are visited in an order drawn from `seed`,
// with no threads, so the same samples give the same weights, bit for bit.
GlyphNet TrainNet(const std::vector<NetSample>& samples, int outputs,
                  const NetTraining& training = {});

// The share of samples whose best label is right.
double NetAccuracy(const GlyphNet& net, const std::vector<NetSample>& samples);

}  // namespace tallowin
