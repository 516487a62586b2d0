/*
 * Trains a network with one hidden layer, sample by sample, and counts how often a network's best
 * label is right. TrainNet draws the starting weights, then in each epoch shuffles the samples and
 * for each one computes the outputs, turns them into probabilities and moves the weights at once.
 * One Random serves both the weights and the shuffles, so a draw added or moved changes the whole
 * model.
 */
#include "tools/learn_decks/net_training.h"

#include <algorithm>
#include <cmath>

namespace tallowin {

namespace {

// A small generator of its own: std's distributions differ between
// libraries, and the model must come out the same everywhere.
struct Random {
  std::uint32_t state;
  std::uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  // 24 bits fit a float exactly, so the largest value is 16777215 / 16777216 and stays below 1.
  float Uniform() { return static_cast<float>(Next() >> 8) / 16777216.0f; }  // [0, 1)
};

}  // namespace

GlyphNet TrainNet(const std::vector<NetSample>& samples, int outputs, const NetTraining& training) {
  if (samples.empty() || outputs < 2) return {};
  const int inputs = static_cast<int>(samples.front().features.size());
  const int hidden = training.hidden;
  GlyphNet net(inputs, hidden, outputs);
  std::vector<float>& w = net.Weights();
  Random random{training.seed == 0 ? 1u : training.seed};
  const float hiddenScale = std::sqrt(6.0f / static_cast<float>(inputs + hidden));
  // Larger layers start with smaller weights: 64 hidden units and 13 outputs give sqrt(6 / 77),
  // about 0.28 to either side of 0.
  const float outputScale = std::sqrt(6.0f / static_cast<float>(hidden + outputs));
  for (std::size_t i = 0; i < net.HiddenBias(); ++i)
    w[i] = (2 * random.Uniform() - 1) * hiddenScale;
  for (std::size_t i = net.OutputWeights(); i < net.OutputBias(); ++i)
    w[i] = (2 * random.Uniform() - 1) * outputScale;

  std::vector<std::size_t> order(samples.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::vector<float> h(static_cast<std::size_t>(hidden)), gradHidden(h.size());
  std::vector<float> out(static_cast<std::size_t>(outputs));
  const long steps = static_cast<long>(training.epochs) * static_cast<long>(samples.size());
  long step = 0;
  for (int epoch = 0; epoch < training.epochs; ++epoch) {
    for (std::size_t i = order.size(); i > 1; --i)
      std::swap(order[i - 1], order[random.Next() % i]);
    for (std::size_t n : order) {
      const NetSample& s = samples[n];
      if (static_cast<int>(s.features.size()) != inputs || s.label < 0 || s.label >= outputs)
        continue;
      // With a starting rate of 0.05 the step is 0.0275 halfway and close to 0.005 at the end.
      const float rate =
          training.rate * (1.0f - 0.9f * static_cast<float>(step++) / static_cast<float>(steps));
      const float* x = s.features.data();
      for (int j = 0; j < hidden; ++j) {
        const float* wj = w.data() + static_cast<std::size_t>(j) * inputs;
        float sum = w[net.HiddenBias() + j];
        for (int i = 0; i < inputs; ++i) sum += wj[i] * x[i];
        h[j] = std::max(0.0f, sum);
      }
      float top = -INFINITY;
      for (int o = 0; o < outputs; ++o) {
        const float* wo = w.data() + net.OutputWeights() + static_cast<std::size_t>(o) * hidden;
        float sum = w[net.OutputBias() + o];
        for (int j = 0; j < hidden; ++j) sum += wo[j] * h[j];
        out[o] = sum;
        top = std::max(top, sum);
      }
      float total = 0;
      // Taking off the largest sum keeps each exponential at 1 or less, so none overflows, and the
      // shares stay the same.
      for (float& v : out) total += v = std::exp(v - top);
      std::fill(gradHidden.begin(), gradHidden.end(), 0.0f);
      for (int o = 0; o < outputs; ++o) {
        const float g = out[o] / total - (o == s.label ? 1.0f : 0.0f);
        float* wo = w.data() + net.OutputWeights() + static_cast<std::size_t>(o) * hidden;
        for (int j = 0; j < hidden; ++j) {
          // Must read wo[j] before the next line changes it: the hidden layer's gradient belongs
          // to the weights that made this output.
          gradHidden[j] += g * wo[j];
          wo[j] -= rate * (g * h[j] + training.weightDecay * wo[j]);
        }
        w[net.OutputBias() + o] -= rate * g;
      }
      for (int j = 0; j < hidden; ++j) {
        // A hidden unit at 0 passes no gradient back, so its weights rest, decay included.
        if (h[j] <= 0) continue;
        const float g = gradHidden[j];
        float* wj = w.data() + static_cast<std::size_t>(j) * inputs;
        for (int i = 0; i < inputs; ++i) wj[i] -= rate * (g * x[i] + training.weightDecay * wj[i]);
        w[net.HiddenBias() + j] -= rate * g;
      }
    }
  }
  return net;
}

double NetAccuracy(const GlyphNet& net, const std::vector<NetSample>& samples) {
  if (samples.empty()) return 0;
  int right = 0;
  for (const NetSample& s : samples) {
    // An empty answer counts as wrong, and of equally good labels the first is taken.
    const std::vector<float> p = net.Probabilities(s.features);
    if (!p.empty() && std::max_element(p.begin(), p.end()) - p.begin() == s.label) ++right;
  }
  return static_cast<double>(right) / static_cast<double>(samples.size());
}

}  // namespace tallowin
