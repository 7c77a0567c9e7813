// stand-in service: see main.cpp
