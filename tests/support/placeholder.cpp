// Placeholder until the test player lands.
