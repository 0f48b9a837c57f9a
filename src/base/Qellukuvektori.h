// Number lists and the numbered-value store.
//
// Qellukuvektori: reals kept in insertion, ascending or descending order,
// equal values refused (distinct positions along a member).
// Qellukuparivektori: integer key to one real, keys ascending and unique;
// the project's store of numbered settings, read everywhere, so lookups
// bisect the sorted keys.
#pragma once

#include <string>
#include <vector>

class Qellukuvektori {
public:
    Qellukuvektori(int capacity, int growthStep);
    virtual ~Qellukuvektori() = default;

    // Index at which a new value goes, or -1 when it is refused.
    virtual int InsertPosition(double value) const;

    // Adds the value at its place; returns the index or -1 (refused, or a
    // capacity of 0 or less).
    int Add(double value);
    int Clear();
    // Number of values v with low <= v <= high; when n > 0 and out is given,
    // the n-th such value (1-based, in list order) is written to out.
    int CountInRange(double low, double high, int n, double* out) const;

    int count = 0;
    // 0 insertion order, 1 ascending, 2 descending (equal values refused).
    int orderMode = 1;
    std::vector<double> values;  // capacity slots; the first count are in use

private:
    int capacity_;
    int growthStep_;
};

class Qellukuparivektori {
public:
    Qellukuparivektori(int capacity, int growthStep);
    virtual ~Qellukuparivektori() = default;

    // Index of the first key greater than key; count when none; -1 when the
    // key is present.
    virtual int InsertPosition(int key) const;

    int Add(int key, double value);
    // True when found; value is 0.0 when the key is missing.
    bool Get(int key, double& value) const;
    void Set(int key, double value);
    void SetOrAdd(int key, double value);
    // floor(value + 0.5); 0 when the key is missing.
    int GetRounded(int key) const;
    // "key;value" with three decimals ("91;40.000"), more where the value
    // needs them to read back as the same number (num::exactFixed);
    // nothing for an index out of range. Returns 0.
    int FormatEntry(int index, std::string& out) const;
    int Clear();
    // Index of the key, -1 when missing.
    int Find(int key) const;

    int count = 0;
    std::vector<double> values;
    std::vector<int> keys;

private:
    int capacity_;
    int growthStep_;
};

// Parses a "key;value" line (integer key, real value). Mode 1 adds (an
// existing key keeps its value), mode 2 sets or adds, any other mode only
// parses. Returns 1 after a successful parse, else the splitter's code.
int AddParameterFromText(Qellukuparivektori& store, const std::string& line, int mode);
// Parses a "key;value" line without storing; returns the splitter's code.
int ParseParameterText(const std::string& line, int& key, double& value);
