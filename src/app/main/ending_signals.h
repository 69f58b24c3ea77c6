#pragma once
// A program that ends without a word leaves nobody knowing why. From the start on, a signal that
// ends the program (a fault inside it, or a stop sent from outside) writes one line on the
// terminal naming the signal and how long the program ran, then ends it as the signal would have.
namespace vantrel {

void reportEndingSignals();

}  // namespace vantrel
