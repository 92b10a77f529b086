# Ticket area tests.
