# The charts of the windows (Qt Charts): the cost breakdown, the variance of a final D/A, the estimate
# accuracy per month, and the view that saves them as PNG, SVG and CSV.
target_sources(tarvex_gui PRIVATE
    charts/AccuracyChart.cpp
    charts/AccuracyChart.h
    charts/BreakdownChart.cpp
    charts/BreakdownChart.h
    charts/TChartView.cpp
    charts/TChartView.h
    charts/VarianceChart.cpp
    charts/VarianceChart.h
)
