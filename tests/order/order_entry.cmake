# Order entry tests.
tealux_add_test(order_entry_test
  OrderFixture.cpp PageListTest.cpp MenuProductTest.cpp OptionsPanelTest.cpp LinePricingTest.cpp
  OrderEntryTest.cpp)
tealux_add_test(order_screen_test OrderScreenTest.cpp GUI)
