# Order entry: pages, options panel, lines, editing, discounts.
target_sources(tealux_core PRIVATE
  MenuProduct.cpp MenuStore.cpp PageList.cpp OptionsPanel.cpp LinePricing.cpp OrderEntry.cpp)
target_sources(tealux_gui PRIVATE OrderKey.cpp OptionsPanelView.cpp OrderScreen.cpp)
