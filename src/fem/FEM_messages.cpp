/*
 * Recognises solver messages by comparing each line with a fixed table of patterns and renders
 * them in the wording of a vocabulary. A match yields a row number and the numbers found in the
 * line; the row picks the vocabulary text, and the numbers fill its "#" places from left to right.
 * The order of the pattern table is therefore tied to the order of the vocabulary rows. Lines that
 * cannot be translated pass through unchanged, so no message is lost.
 */
#include "FEM_messages.h"

#include "CSVTiedosto.h"
#include "KieliSanasto.h"

#include <cctype>

namespace fem {

namespace {

// The messages as the solver writes them, in the order of their vocabulary
// rows (row = index + 1); "%d" matches a whole number.
const char* const Messages[MessageTextRows] = {
    "Päällekkäisiä solmunumeroita",
    "Solmunumero ei ole välillä 1-1000000",
    "Solmuja liian vähän (< 2)",
    "Päällekkäisiä sauvanumeroita",
    "Sauvanumero ei ole välillä 1-1000000",
    "Sauvan alkusolmun numero virheellinen",
    "Sauvan loppusolmun numero virheellinen",
    "Sauvan materiaalin numero virheellinen",
    "Sauvan profiilin numero virheellinen",
    "Sauvan vapautusmerkintä virheellinen",
    "Sauvan jäykkyystiedot virheelliset (E, G, I, It ja A oltava > 0)",
    "Sauvan pituus = 0",
    "Sauvoja liian vähän (<1)",
    "Päällekkäisiä tukinumeroita",
    "Tuen numero ei ole välillä 1-1000000",
    "Tuen solmunumero virheellinen",
    "Tuen tuentamerkintä virheellinen",
    "Tuentoja liian vähän",
    "Tuntematon kuormalaji (ei solmu/elementtikuorma)",
    "Tuntematon kuormatyyppi (ei piste,viiva tai trapetsi)",
    "Kuorman solmunumero väärin",
    "Kuorman elementtinumero väärin",
    "Solmukuorman suunta väärin (oltava 1-6)",
    "Elementtikuorman suunta väärin (oltava (+-)1-6)",
    "Kuormia liian vähän (<1)",
    "Materiaaleja ei ole määritelty",
    "Sauvojen profiileja ei ole määritelty",
    "Kytkennän numero ei ole välillä 1-1000000",
    "Kytkennän solmunumero väärin",
    "Kytkennän tuentamerkinta virheellinen",
    "Virheellinen rivi ohitettu (ryhmä %d, rivi %d)",
    "Mallin tarkistuksessa virhe (%d)",
    "Yhtälöryhmä on liian suuri (-3)",
    "Yhtälöryhmää ei voitu muodostaa (-2)",
    "Gaussin eliminoinnissa virhe (%d)",
    "Siirtymien ratkaisussa virhe (%d)",
    "Sauvan vapautettu pää on kytkennän orjasolmussa (sauva %d, solmu %d)",
    "Kytkennän orja- ja isäntäsolmu ovat sama solmu (kytkentä %d, solmu %d)",
    "Kytkennän isäntäsolmu on toisen kytkennän orjasolmu (kytkentä %d, solmu %d)",
    "Sauva %d jäi ilman yhtälöitä (-4)",
    "Solmu %d jäi ilman yhtälöitä (-4)",
};

// Matches the line against a message pattern; the numbers of its "%d"
// places go to numbers.
bool matches(const std::string& pattern, const std::string& line, std::vector<std::string>& numbers)
{
    numbers.clear();
    std::size_t p = 0, l = 0;
    while (p < pattern.size()) {
        // A number is taken greedily with no backtracking, which works because no pattern has a
        // digit right after "%d". "Siirtymien ratkaisussa virhe (-32)" gives "-32", while the
        // "(-4)" written out in a pattern is plain text and is not collected.
        if (pattern.compare(p, 2, "%d") == 0) {
            const std::size_t start = l;
            if (l < line.size() && line[l] == '-')
                ++l;
            const std::size_t digits = l;
            // The cast is needed because isdigit is undefined for negative char values, which the
            // bytes of letters such as "ä" can be.
            while (l < line.size() && std::isdigit(static_cast<unsigned char>(line[l])))
                ++l;
            // A lone minus sign or no digit at all is no number. Numbers collected so far stay in
            // the list, so callers may use it only after a true result.
            if (l == digits)
                return false;
            numbers.push_back(line.substr(start, l - start));
            p += 2;
            continue;
        }
        if (l >= line.size() || line[l] != pattern[p])
            return false;
        ++p;
        ++l;
    }
    // Text left over after the pattern means no match.
    return l == line.size();
}

} // namespace

// The first matching pattern wins and 0 means none; numbers may be null and is left untouched
// without a match. "Sauva 12 jäi ilman yhtälöitä (-4)" gives row 40 and "12".
int MessageTextRow(const std::string& line, std::vector<std::string>* numbers)
{
    std::vector<std::string> found;
    for (int i = 0; i < MessageTextRows; ++i)
        if (matches(Messages[i], line, found)) {
            if (numbers)
                *numbers = found;
            return i + 1;
        }
    return 0;
}

std::string EnglishMessage(const std::string& line, const KieliSanasto& vocabulary)
{
    std::vector<std::string> numbers;
    const int row = MessageTextRow(line, &numbers);
    if (row == 0 || vocabulary.GetRowCount(MessageTextGroup) < row)
        return line;
    // The numbers are put in by hand, never through a format function: the
    // text comes from a data file.
    const std::string& text = vocabulary.GetText(MessageTextGroup, row);
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A "#" beyond the numbers found stays as it is, and surplus numbers are dropped.
        if (text[i] == '#' && next < numbers.size()) {
            out += numbers[next++];
        } else {
            out += text[i];
        }
    }
    return out;
}

std::vector<std::string> EnglishMessages(const CSVTiedosto& messageText, const KieliSanasto& vocabulary)
{
    std::vector<std::string> out;
    for (const auto& line : messageText.Lines()) {
        int group = 0;
        // Group header lines are left out; the other lines keep their order.
        if (!CSVTiedosto::ParseHeader(line, group))
            out.push_back(EnglishMessage(line, vocabulary));
    }
    return out;
}

} // namespace fem
