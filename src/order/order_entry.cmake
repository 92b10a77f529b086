# Order entry: pages, options panel, lines, editing, discounts.
