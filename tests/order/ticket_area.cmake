# Ticket area tests.
tealux_add_test(TicketTotalsTest TicketTotalsTest.cpp)
