# Ticket area: figures and the ticket list.
target_sources(tealux_core PRIVATE TicketTotals.cpp)
target_sources(tealux_gui PRIVATE TicketArea.cpp TicketListModel.cpp TicketListDelegate.cpp)
