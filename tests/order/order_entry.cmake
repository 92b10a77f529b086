# Order entry tests.
