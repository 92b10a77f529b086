# Ticket area: figures and the ticket list.
