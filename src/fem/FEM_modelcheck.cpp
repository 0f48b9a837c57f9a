// The model check: numbering, references between the tables, code ranges,
// counts, member lengths and stiffness data, before anything is assembled.
#include "FEM_kaikki.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace {

bool validCode(int code)
{
    return code >= fem::MinCode && code <= fem::MaxCode;
}

bool positive(double v)
{
    return std::isfinite(v) && v > 0.0;
}

// Number of other rows of a sorted table with the same key as the row.
int sameNumberCount(const Qelvektori& t, int row)
{
    const int key = t.GetInt(row, 0);
    int count = 0;
    for (int r = row - 1; r >= 0 && t.GetInt(r, 0) == key; --r)
        ++count;
    for (int r = row + 1; r < t.rowCount && t.GetInt(r, 0) == key; ++r)
        ++count;
    return count;
}

} // namespace

void FEM_kaikki::Message(int group, const std::string& text)
{
    messageText.AddRow(group, text);
}

int FEM_kaikki::ModelCheck()
{
    messageText.Clear();
    int result = 0;
    auto finding = [&](int group, int code, const std::string& text) {
        Message(group, text);
        result = code;
    };
    const auto n = [](int v) { return std::to_string(v); };
    // Slaves of the couplings of the model (not of the couplings that a
    // release expansion generated): coupling rows by slave node.
    std::unordered_map<int, std::vector<int>> couplingsOfSlave;
    for (int row = 0; row < couplings.rowCount; ++row)
        if (couplings.GetInt(row, 0) <= fem::GenerationLimit)
            couplingsOfSlave[couplings.GetInt(row, 1)].push_back(row);
    // Rows of the model text that could not be read: a lost load or member
    // must not let the model pass.
    auto unread = [&](int textGroup, int group, int code) {
        for (const auto& u : unreadRows_)
            if (u.first == textGroup)
                finding(group, code,
                        "Virheellinen rivi ohitettu (ryhmä " + std::to_string(u.first) +
                            ", rivi " + std::to_string(u.second) + ")");
    };
    // Numbers of the text lie in 1..1000000; above it only the model's own
    // generated nodes and couplings.
    auto numberInRange = [this](int number) {
        if (number >= 1 && number <= fem::GenerationLimit)
            return true;
        return expanded_ && number > fem::GenerationLimit;
    };

    // Nodes.
    unread(101, 100, -103);
    for (int row = 0; row < nodes.rowCount; ++row) {
        for (int k = sameNumberCount(nodes, row); k > 0; --k)
            finding(100, -101, "Päällekkäisiä solmunumeroita");
        if (!numberInRange(nodes.GetInt(row, 0)))
            finding(100, -104, "Solmunumero ei ole välillä 1-1000000");
    }
    if (nodes.rowCount < 2)
        finding(100, -102, "Solmuja liian vähän (< 2)");

    // Members.
    unread(201, 200, -208);
    // The row of a node number as nodes.FindRow finds it (the first of its
    // number in the ordered rows), looked at first where a chain of members
    // puts it: the end of the member before, the row after the start.
    auto nodeRow = [this](int number, int guess) {
        if (guess >= 0 && guess < nodes.rowCount && nodes.GetInt(guess, 0) == number &&
            (guess == 0 || nodes.GetInt(guess - 1, 0) != number))
            return guess;
        return nodes.FindRow(number);
    };
    int lastEndRow = -1;
    int lastMaterial[2] = {0, -1};
    int lastSection[2] = {0, -1};
    for (int row = 0; row < members.rowCount; ++row) {
        for (int k = sameNumberCount(members, row); k > 0; --k)
            finding(200, -201, "Päällekkäisiä sauvanumeroita");
        const int number = members.GetInt(row, 0);
        if (number < 1 || number > fem::GenerationLimit)
            finding(200, -209, "Sauvanumero ei ole välillä 1-1000000");
        const int startRow = nodeRow(members.GetInt(row, 1), lastEndRow);
        const int endRow = nodeRow(members.GetInt(row, 2), startRow >= 0 ? startRow + 1 : -1);
        lastEndRow = endRow;
        if (startRow < 0)
            finding(200, -202, "Sauvan alkusolmun numero virheellinen");
        if (endRow < 0)
            finding(200, -202, "Sauvan loppusolmun numero virheellinen");
        // (Members in a row mostly share their material and section: the
        // rows found for the member before serve while the numbers hold.)
        const int materialNumber = members.GetInt(row, 3);
        if (row == 0 || materialNumber != lastMaterial[0])
            lastMaterial[0] = materialNumber, lastMaterial[1] = materials.FindRow(1, materialNumber);
        const int material = lastMaterial[1];
        if (material < 0)
            finding(200, -203, "Sauvan materiaalin numero virheellinen");
        const int sectionNumber = members.GetInt(row, 4);
        if (row == 0 || sectionNumber != lastSection[0])
            lastSection[0] = sectionNumber, lastSection[1] = materials.FindRow(2, sectionNumber);
        const int section = lastSection[1];
        if (section < 0)
            finding(200, -204, "Sauvan profiilin numero virheellinen");
        if (!validCode(members.GetInt(row, 5)))
            finding(200, -205, "Sauvan vapautusmerkintä virheellinen");
        if (!validCode(members.GetInt(row, 6)))
            finding(200, -205, "Sauvan vapautusmerkintä virheellinen");
        // A released end gets a node of its own coupled to the end's node,
        // which must then be numbered on its own: a slave node is not.
        for (int end = 0; end <= 1; ++end) {
            const int code = members.GetInt(row, 5 + end);
            if (code == fem::RigidCode || !validCode(code))
                continue;
            int node = members.GetInt(row, 1 + end);
            if (expanded_ && node > fem::GenerationLimit)
                node = members.GetInt(row, 7 + end);  // the end's own node
            if (couplingsOfSlave.count(node) == 0)
                continue;
            finding(200, -211,
                    "Sauvan vapautettu pää on kytkennän orjasolmussa (sauva " + n(number) +
                        ", solmu " + n(node) + ")");
        }
        // Zero, negative or non-finite stiffness would leave the structure
        // without resistance (or poison it) and still look solved.
        if (material >= 0 && section >= 0) {
            bool sound = positive(materials.GetReal(material, 0)) &&
                         positive(materials.GetReal(material, 1));
            for (int c = 0; c <= 3; ++c)
                sound = sound && positive(materials.GetReal(section, c));
            for (int c = 4; c <= 6; ++c)
                sound = sound && std::isfinite(materials.GetReal(section, c));
            sound = sound && std::isfinite(members.GetReal(row, 0));
            if (!sound)
                finding(200, -210,
                        "Sauvan jäykkyystiedot virheelliset (E, G, I, It ja A oltava > 0)");
        }
        // The length of the member's number is that of its first row (the
        // rows lie in the order of their numbers): this row's own unless a
        // row before it has the number too.
        const bool firstOfNumber = row == 0 || members.GetInt(row - 1, 0) < number;
        double length = 0.0;
        if (!firstOfNumber) {
            length = MemberLength(number);
        } else if (startRow >= 0 && endRow >= 0) {
            const double p1[3] = {nodes.GetReal(startRow, 0), nodes.GetReal(startRow, 1), nodes.GetReal(startRow, 2)};
            const double p2[3] = {nodes.GetReal(endRow, 0), nodes.GetReal(endRow, 1), nodes.GetReal(endRow, 2)};
            length = PointDistance(p1, p2);
        }
        if (!(std::isfinite(length) && length > 0.0))
            finding(200, -206, "Sauvan pituus = 0");
    }
    if (members.rowCount < 1)
        finding(200, -207, "Sauvoja liian vähän (<1)");

    // Supports.
    unread(301, 300, -307);
    for (int row = 0; row < supports.rowCount; ++row) {
        for (int k = sameNumberCount(supports, row); k > 0; --k)
            finding(300, -301, "Päällekkäisiä tukinumeroita");
        const int number = supports.GetInt(row, 0);
        if (number < 1 || number > fem::GenerationLimit)
            finding(300, -308, "Tuen numero ei ole välillä 1-1000000");
        if (nodes.FindRow(supports.GetInt(row, 1)) < 0)
            finding(300, -302, "Tuen solmunumero virheellinen");
        if (!validCode(supports.GetInt(row, 2)))
            finding(300, -305, "Tuen tuentamerkintä virheellinen");
    }
    if (supports.rowCount < 1)
        finding(300, -306, "Tuentoja liian vähän");

    // Loads. Their targets are looked up in the numbers of the nodes and
    // members, read once (both tables are sorted by number).
    auto numbersOf = [](const Qelvektori& t) {
        std::vector<int> numbers(static_cast<std::size_t>(t.rowCount));
        for (int row = 0; row < t.rowCount; ++row)
            numbers[static_cast<std::size_t>(row)] = t.GetInt(row, 0);
        return numbers;
    };
    const std::vector<int> nodeNumbers = numbersOf(nodes);
    const std::vector<int> memberNumbers = numbersOf(members);
    // Numbers that are not much sparser than the rows (as the model texts
    // number them) are looked up in a list of flags instead.
    auto flagsOf = [](const std::vector<int>& numbers) {
        std::vector<char> flags;
        if (numbers.empty())
            return flags;
        const auto [smallest, largest] = std::minmax_element(numbers.begin(), numbers.end());
        if (*smallest < 0 || *largest > 4 * static_cast<long long>(numbers.size()) + 1024)
            return flags;
        flags.assign(static_cast<std::size_t>(*largest) + 1, 0);
        for (int number : numbers)
            flags[static_cast<std::size_t>(number)] = 1;
        return flags;
    };
    const std::vector<char> nodeFlags = flagsOf(nodeNumbers);
    const std::vector<char> memberFlags = flagsOf(memberNumbers);
    auto missing = [](const std::vector<int>& numbers, const std::vector<char>& flags,
                      int number) {
        if (!flags.empty())
            return number < 0 || static_cast<std::size_t>(number) >= flags.size() ||
                   flags[static_cast<std::size_t>(number)] == 0;
        return !std::binary_search(numbers.begin(), numbers.end(), number);
    };
    unread(401, 400, -408);
    for (int row = 0; row < loads.rowCount; ++row) {
        const auto& ints = loads.Row(row)->ints;
        const int kind = ints[2];
        const int type = ints[3];
        const int target = ints[4];
        const int direction = ints[5];
        if (kind != 1 && kind != 2)
            finding(400, -401, "Tuntematon kuormalaji (ei solmu/elementtikuorma)");
        if (type < 1 || type > 3)
            finding(400, -402, "Tuntematon kuormatyyppi (ei piste,viiva tai trapetsi)");
        if (kind == 1 && missing(nodeNumbers, nodeFlags, target))
            finding(400, -403, "Kuorman solmunumero väärin");
        if (kind == 2 && missing(memberNumbers, memberFlags, target))
            finding(400, -404, "Kuorman elementtinumero väärin");
        if (kind == 1 && (direction < 1 || direction > 6))
            finding(400, -405, "Solmukuorman suunta väärin (oltava 1-6)");
        if (kind == 2 && (direction < -6 || direction > 6 || direction == 0))
            finding(400, -406, "Elementtikuorman suunta väärin (oltava (+-)1-6)");
    }
    if (loads.rowCount < 1)
        finding(400, -407, "Kuormia liian vähän (<1)");

    // Materials and sections.
    unread(501, 500, -502);
    if (materials.CountType(1) < 1)
        finding(500, -501, "Materiaaleja ei ole määritelty");
    unread(601, 600, -602);
    if (materials.CountType(2) < 1)
        finding(600, -601, "Sauvojen profiileja ei ole määritelty");

    // Couplings.
    unread(701, 700, -703);
    for (int row = 0; row < couplings.rowCount; ++row) {
        if (!numberInRange(couplings.GetInt(row, 0)))
            finding(700, -704, "Kytkennän numero ei ole välillä 1-1000000");
        if (nodes.FindRow(couplings.GetInt(row, 1)) < 0)
            finding(700, -701, "Kytkennän solmunumero väärin");
        if (nodes.FindRow(couplings.GetInt(row, 2)) < 0)
            finding(700, -701, "Kytkennän solmunumero väärin");
        if (!validCode(couplings.GetInt(row, 3)))
            finding(700, -702, "Kytkennän tuentamerkinta virheellinen");
        // The numbering gives a slave its master's equations: a node
        // coupled to itself, or to a node that is itself a slave, would be
        // left without equations.
        const int number = couplings.GetInt(row, 0);
        if (number > fem::GenerationLimit)
            continue;  // generated by a release expansion
        const int slave = couplings.GetInt(row, 1);
        const int master = couplings.GetInt(row, 2);
        if (slave == master)
            finding(700, -705,
                    "Kytkennän orja- ja isäntäsolmu ovat sama solmu (kytkentä " + n(number) +
                        ", solmu " + n(slave) + ")");
        const auto masterIsSlave = couplingsOfSlave.find(master);
        if (masterIsSlave != couplingsOfSlave.end())
            for (int other : masterIsSlave->second)
                if (other != row) {
                    finding(700, -706,
                            "Kytkennän isäntäsolmu on toisen kytkennän orjasolmu (kytkentä " +
                                n(number) + ", solmu " + n(master) + ")");
                    break;
                }
    }
    return result;
}
