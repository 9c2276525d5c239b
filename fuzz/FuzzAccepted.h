// What a fuzz target tells of an input without coverage feedback: that the code it drives took
// the input in (read, parsed, decoded, admitted) rather than turning it away at its first check.
// The replay of the ordinary test build counts these over the target's checked-in corpus and fails
// when none was taken in: a corpus that reaches only the rejection path tests nothing beyond it.
#pragma once

inline long FuzzAcceptedInputs = 0;

// The input was taken in (when accepted holds).
inline void FuzzAccepted(bool accepted = true) {
    if (accepted) ++FuzzAcceptedInputs;
}
