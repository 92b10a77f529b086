# Ticket area tests.
tealux_add_test(TicketTotalsTest TicketTotalsTest.cpp)
tealux_add_test(TicketAreaTest TicketAreaTest.cpp GUI)
