#pragma once

class DemoBestellServer;
class TestPelmoraServer;

// Lets the loopback Pelmora server answer with the demo's answering logic:
// every request it receives goes, with the message's log-in and content, to
// the demo server, whose content or message becomes the reply, which names
// the client version the demo offers. The demo server must outlive the
// loopback server.
void bedieneMitDemo(TestPelmoraServer &server, DemoBestellServer &demo);
