#pragma once
// Pins a label's text to its top or its bottom edge, for rows whose texts
// vary in length. alignTop shrinks (or grows) the label to its text;
// alignBottom keeps the frame and pushes the text down with blank lines.

namespace kit {
class Label;
}

// Height := the text's height in the label's font and line-break mode, within
// its width and numberOfLines lines (1000 points when numberOfLines is 0).
void alignTop(kit::Label& label);
// Puts as many lines holding one space in front of the text as whole lines
// stay empty below it; a label of unlimited lines is left alone.
void alignBottom(kit::Label& label);
