#pragma once

#include <string>

//! How deeply the elements of an XML text nest, counted without parsing it into a tree: 1 for a lone root. The
//! count never falls below what a parser that recurses into each element would reach, so a text it finds within
//! a limit is safe to hand to one; counting stops once it passes limit (the result is then limit + 1).
int XMLNestingDepth(const std::string& text, int limit);
