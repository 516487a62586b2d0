#pragma once

#include <cstdint>
#include <span>
#include <vector>

// A small two-layer network that tells glyph shapes apart: its inputs are a
// glyph's features, one hidden layer of rectified units, and one output per
// label turned into probabilities. It is learned from many decks
// (tools/learn_decks) and answers on fonts it was never shown better than
// nearest neighbours do, since it weighs the parts of a shape that tell
// labels apart.

namespace tallowin {

class GlyphNet {
 public:
  GlyphNet() = default;
  GlyphNet(int inputs, int hidden, int outputs);

  bool Empty() const { return outputs_ == 0; }
  int Inputs() const { return inputs_; }
  int Hidden() const { return hidden_; }
  int Outputs() const { return outputs_; }

  // The probability of each label; empty when the input has the wrong size.
  std::vector<float> Probabilities(std::span<const float> input) const;

  // The weights in a fixed order: hidden weights and biases, then output
  // weights and biases (what the learning tool adjusts and the file holds).
  std::vector<float>& Weights() { return weights_; }
  const std::vector<float>& Weights() const { return weights_; }

  // Appends the network to `out`; reads one from `bytes` at `at`, false when
  // the bytes are not one (sizes out of range, too few bytes, a weight that
  // is not a finite number).
  void Serialise(std::vector<std::uint8_t>& out) const;
  bool Parse(std::span<const std::uint8_t> bytes, std::size_t& at);

  // Where each layer's numbers start in Weights().
  std::size_t HiddenBias() const { return std::size_t(inputs_) * hidden_; }
  std::size_t OutputWeights() const { return HiddenBias() + hidden_; }
  std::size_t OutputBias() const { return OutputWeights() + std::size_t(hidden_) * outputs_; }

 private:
  int inputs_ = 0, hidden_ = 0, outputs_ = 0;
  std::vector<float> weights_;
};

}  // namespace tallowin
