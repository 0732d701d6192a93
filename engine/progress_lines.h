#pragma once
// The progress lines of the searches. Each line is formatted in full first and handed to the
// command line as one string.

namespace fennimar::progress {

void printLowPointPass(int pass, double heightError);
void printTensionPass(int pass);
void printCableLengthDifference(int pass, double lengthDifference);

}  // namespace fennimar::progress
