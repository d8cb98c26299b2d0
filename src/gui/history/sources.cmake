# The history windows: the list of issued proformas, their comparison, and the final D/A with its variance
# report.
target_sources(tarvex_gui PRIVATE
    history/FinalLinesModel.cpp
    history/FinalLinesModel.h
    history/HistoryRecorder.cpp
    history/HistoryRecorder.h
    history/HistoryListModel.cpp
    history/HistoryListModel.h
    history/LineDiff.cpp
    history/LineDiff.h
    history/TFmFinalDA.cpp
    history/TFmFinalDA.h
    history/THistoryAccuracyPage.cpp
    history/THistoryAccuracyPage.h
    history/THistoryTab.cpp
    history/THistoryTab.h
    history/TFmHistory.cpp
    history/TFmHistory.h
    history/TFmHistoryCompare.cpp
    history/TFmHistoryCompare.h
)
