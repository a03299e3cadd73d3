#pragma once

namespace viewkit {

class Element;

// Whether a text's element, as laid out in its frame, shows its words cut short with "…"; false
// for an element of another view.
bool isTruncated(const Element& element);

// Whether a text's element, as laid out in its frame, breaks a line inside a word: between two
// letters or digits (a word wider than its line), or, with atHyphens, after a hyphen that joins
// two words ("Whack-a- / mole"); false for an element of another view.
bool breaksWord(const Element& element, bool atHyphens = true);

// How many lines a text's element shows in its frame; 0 for an element of another view.
int lineCount(const Element& element);

}  // namespace viewkit
