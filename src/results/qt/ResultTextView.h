// Shows a result-text section in a rich-text control: one paragraph per
// line, the columns aligned by the section's tab stops, which are given in
// points and set in pixels at the control's logical resolution. A text
// put together from several sections keeps each section's stops.
#pragma once

class QTextEdit;
class TextSection;

void ShowTextSection(QTextEdit& edit, const TextSection& section);
