#include "session/ViewTypeWords.h"

#include <initializer_list>
#include <utility>

namespace zor::session {

namespace {

QHash<QString, short> wordTable(int reserve, std::initializer_list<std::pair<const char*, short>> words)
{
    QHash<QString, short> table;
    table.reserve(reserve);
    // In this order: a word entered twice keeps its later value.
    for (const auto& word : words)
        table.insert(QLatin1String(word.first), word.second);
    return table;
}

} // namespace

const QHash<QString, short>& viewFrameTypeWords()
{
    static const QHash<QString, short> table = wordTable(44, {{"s", 0},
                                                              {"sscan", 0},
                                                              {"l", 0},
                                                              {"lscan", 0},
                                                              {"slscan", 0},
                                                              {"a", 1},
                                                              {"ascan", 1},
                                                              {"b", 2},
                                                              {"bscan", 2},
                                                              {"thicknessbscan", 4},
                                                              {"thicknessbscanenc", 5},
                                                              {"thicknessbscanenc", 6},
                                                              {"bscanc", 3},
                                                              {"bcorrected", 3},
                                                              {"bscancorrected", 3},
                                                              {"correctedbscan", 3},
                                                              {"c", 7},
                                                              {"cscan", 7},
                                                              {"d", 8},
                                                              {"dscan", 8},
                                                              {"top", 14},
                                                              {"topview", 14},
                                                              {"mergedcscan", 36},
                                                              {"mergedtopview", 37},
                                                              {"side", 15},
                                                              {"sideview", 15},
                                                              {"end", 16},
                                                              {"endview", 16},
                                                              {"ncs", 17},
                                                              {"ncsscan", 17},
                                                              {"notcorrectedsscan", 17},
                                                              {"noncorrectedsscan", 17},
                                                              {"mono", 30},
                                                              {"monoelement", 30},
                                                              {"conventional", 30},
                                                              {"conventionalview", 30},
                                                              {"tofd", 31},
                                                              {"tofdview", 31},
                                                              {"timeofflightdiffraction", 31},
                                                              {"scrdscan", 22},
                                                              {"scrollingdscan", 22},
                                                              {"scrtop", 19},
                                                              {"scrollingtop", 19},
                                                              {"acgcurveview", 43},
                                                              {"tcgcalibcurveview", 44},
                                                              {"wedgedelaycurveview", 45},
                                                              {"wedgeanglecurveview", 46}});
    return table;
}

const QHash<QString, short>& model3dTypeWords()
{
    static const QHash<QString, short> table = wordTable(9, {{"wedge", 0},
                                                             {"probe", 1},
                                                             {"element", 1},
                                                             {"top", 2},
                                                             {"beam", 3},
                                                             {"part", 4},
                                                             {"geometry", 5},
                                                             {"overall", 6},
                                                             {"live", 7}});
    return table;
}

} // namespace zor::session
