// services of the kit
